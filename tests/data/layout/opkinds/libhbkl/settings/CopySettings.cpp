// Settings that ask their operation's type by number.
int IsMoveSettings(const TRV_Operation* operation)
{
    return operation->GetType() == 7;
}
