#include "Vyk_Manager_Intro.h"

Vyk_Manager_Intro::Vyk_Manager_Intro(QWidget* parent, bool, bool, bool)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Vyk-Manager Installationsbeispiele"));
}
