#include "Vyk_Manager_Install.h"

Vyk_Manager_Install::Vyk_Manager_Install(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vyk-Manager Einrichtung"));
}
