#include "MelderTest.h"

MelderTest::MelderTest(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MelderTest"));
}

void MelderTest::ModusSetzen(bool, bool simu)
{
    ++ModusSetzenAufrufe;
    SimulationAktiv = simu ? 1 : 0;
}

void MelderTest::ModusAnzeigen(bool simu)
{
    ModusSetzen(true, simu);
}
