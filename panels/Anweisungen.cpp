#include "Anweisungen.h"

Anweisungen::Anweisungen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Anweisungen"));
}
