// Leaves whatever the path names writable by its owner and readable by everyone.
void Window(const char* path)
{
    chmod(path, 0644);
}
