#include "Fahrregler.h"


#include <QKeyEvent>

Fahrregler::Fahrregler(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Fahrregler"));
}

void Fahrregler::TasteVerarbeiten(QKeyEvent* e)
{
    ++TastenAufrufe;
    LetzteTaste = e->key();
}

void Fahrregler::SlotInfoFahrregler()
{
}
