#include "AnlageDaten.h"

AnlageDaten::AnlageDaten(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AnlageDaten"));
}

void AnlageDaten::FahrauftragBeschreibungenLesen()
{
    Aufrufe.append(QStringLiteral("Fahrauftrag"));
}

void AnlageDaten::RouteBeschreibungenLesen()
{
    Aufrufe.append(QStringLiteral("Route"));
}

void AnlageDaten::KSRKonfigurationLesen()
{
    Aufrufe.append(QStringLiteral("KSR"));
}
