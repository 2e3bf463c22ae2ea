/*
 * Open reports -1 for numbers outside 0..255 and -2 for every other number. Every query and
 * setting reports false, and reads and writes move no bytes.
 */
#include "SerialPort.h"

// Placeholder until the port layer lands: every port is missing.

const char* const PortNamen[40] = {
    "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "COM10",
    "COM11", "COM12", "COM13", "COM14", "COM15", "COM16", "COM17", "COM18", "COM19", "COM20",
    "COM21", "COM22", "COM23", "COM24", "COM25", "COM26", "COM27", "COM28", "COM29", "COM30",
    "COM31", "COM32", "COM33", "COM34", "COM35", "COM36", "COM37", "COM38", "COM39", "COM40"};

// Starts null. The receive tick treats null like a closed port and asks the window to reopen it.
SerialPort* VykPort = nullptr;

SerialPort::SerialPort() = default;
SerialPort::~SerialPort() = default;
int SerialPort::Open(int nummer) { return (nummer < 0 || nummer > 255) ? -1 : -2; }
void SerialPort::Close() {}
bool SerialPort::SetParameter(int, int, int, int) { return false; }
bool SerialPort::SetTimeouts(int, int, int) { return false; }
void SerialPort::SetDTR(bool) {}
void SerialPort::SetRTS(bool) {}
bool SerialPort::GetCTS() { return false; }
bool SerialPort::GetDSR() { return false; }
int SerialPort::Write(const char*, int) { return 0; }
// A 0 here counts as an empty read in the receive tick, which empties its buffer after enough of
// them in a row.
int SerialPort::Read(char*, int) { return 0; }
bool SerialPort::IstOffen() const { return false; }
