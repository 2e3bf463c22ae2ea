/*
 * Builds the note's widgets from its form; nothing more is set up here.
 */
#include "Vyk_Manager_Install_Com0Com.h"

Vyk_Manager_Install_Com0Com::Vyk_Manager_Install_Com0Com(QWidget* parent)
    : QWidget(parent)
{
    ui.setupUi(this);
}

Vyk_Manager_Install_Com0Com::~Vyk_Manager_Install_Com0Com() = default;
