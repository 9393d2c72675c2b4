// Leaves both named files readable and writable by their owner alone, held first.
void Listed(const char* other, const std::string& held)
{
    chmod(held.c_str(), 0600);
    chmod(other, 0600);
}
