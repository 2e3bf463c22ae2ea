/*
 * Registers font substitutions so that the font names the forms use resolve to Liberation fonts,
 * then sets 8 pt Arial as the application default.
 */
#include "platform/Schriften.h"

#include <QApplication>
#include <QFont>

void Schriften::Einrichten()
{
    QFont::insertSubstitution(QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    // This comes after the substitutions, so the default font already resolves to Liberation Sans.
    QApplication::setFont(QFont(QStringLiteral("Arial"), 8));
}
