#pragma once

// The operator rights by number. The numbers are what the rights check takes
// and the rights file stores in this order, so they never change.
namespace Bedienrechte {

enum Recht : int {
    ManagerBeenden = 0,
    ManagerVykBeenden = 1,
    ManagerGeneralnothalt = 2,
    ManagerEinzelnothaltAlleFahrregler = 3,
    ManagerEingabezeile = 4,
    ManagerKonfigurationAendern = 5,
    ManagerF5 = 6,       // the command panel's actions
    ManagerF6 = 7,       // the throttle panel's actions and keys
    ManagerF11 = 8,
    // Not a right of the table: only administrators pass it.
    NurAdministrator = 10
};

// Rights in the table (0 .. ManagerF11).
constexpr int AnzahlManagerRechte = ManagerF11 + 1;

} // namespace Bedienrechte
