#include "Vyk_Manager.h"

#include <QLabel>
#include <QVBoxLayout>

Vyk_Manager* VykManagerInstanz = nullptr;

Vyk_Manager::Vyk_Manager(int, char**, QWidget* parent)
    : QWidget(parent)
{
    VykManagerInstanz = this;
    setWindowTitle(QStringLiteral("Vyk-Manager"));
    setFixedSize(1009, 749);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Vyk NOK"), this);
    layout->addWidget(label);
}

Vyk_Manager::~Vyk_Manager()
{
    if (VykManagerInstanz == this)
        VykManagerInstanz = nullptr;
}

void Vyk_Manager::SystemstartNachShow(bool)
{
}

void Vyk_Manager::Vyk7342VerbindungBeenden()
{
}
