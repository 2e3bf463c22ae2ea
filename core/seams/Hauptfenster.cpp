/*
 * Storage of the registered main window, null until something registers.
 */
#include "seams/Hauptfenster.h"

Hauptfenster* Hauptfenster::Instanz = nullptr;
