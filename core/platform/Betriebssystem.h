#ifndef BETRIEBSSYSTEM_H
#define BETRIEBSSYSTEM_H

// What the program asks of the operating system's version. Only Windows XP
// (version 5.1) can hold the ISA interface card; every other system answers
// no. Tests make the answer what they need.
class Betriebssystem
{
public:
    static bool WindowsXP();

    // -1 restores the real answer, 0 or 1 fixes it.
    static void WindowsXPVorgeben(int antwort);
};

#endif
