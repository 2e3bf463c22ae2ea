#include "VykAnzeigen.h"

VykAnzeigen::VykAnzeigen(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vyk-Anzeigen"));
}
