// The yardstick of bench/run: a program that does nothing, built with the same compiler and flags.
int main()
{
    return 0;
}
