#ifndef ANZEIGEGRENZEN_H
#define ANZEIGEGRENZEN_H

// Lists and text views the program appends to for as long as it runs
// (traces, logs, message texts) keep only their newest lines, so a long run
// or a chatty peer cannot grow them without end. One place for the figures,
// so every such view behaves alike.
namespace Anzeigegrenzen {

// Trace and log views: newest lines kept.
constexpr int ProtokollZeilen = 10000;

// Short views an operator reads at a glance: newest lines kept.
constexpr int KurzeAnsichtZeilen = 1000;

// Rows of the main window's table of data-file transfer errors: newest kept.
constexpr int DatFehlerZeilen = 200;

// Message texts of the control program waiting for the throttle page or a
// screen panel: newest texts kept (one for each of the 400 throttles and
// more; a text holds a few lines).
constexpr int Meldetexte = 1000;

}

#endif
