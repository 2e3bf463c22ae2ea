#ifndef VYK_MANAGER_INSTALL_COM0COM_H
#define VYK_MANAGER_INSTALL_COM0COM_H

#include "ui_Vyk_Manager_Install_Com0Com.h"

#include <QWidget>

// The note the set-up wizard keeps in front while the operator confirms the
// driver installation of the virtual port pair.
class Vyk_Manager_Install_Com0Com : public QWidget
{
    Q_OBJECT
public:
    explicit Vyk_Manager_Install_Com0Com(QWidget* parent = nullptr);
    ~Vyk_Manager_Install_Com0Com() override;

    Ui::Vyk_Manager_Install_Com0ComClass ui;
};

#endif
