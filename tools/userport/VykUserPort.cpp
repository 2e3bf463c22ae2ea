// Stands in for the userport tool where there is no ISA interface card
// driver to open I/O ranges for (every system but Windows XP): it takes the
// manager's arguments and does nothing, so starting it succeeds.
int main()
{
    return 0;
}
