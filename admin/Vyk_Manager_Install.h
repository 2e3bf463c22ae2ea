#ifndef VYK_MANAGER_INSTALL_H
#define VYK_MANAGER_INSTALL_H

#include <QDialog>

// The first-run setup wizard. For now an empty dialog.
class Vyk_Manager_Install : public QDialog
{
    Q_OBJECT
public:
    explicit Vyk_Manager_Install(QWidget* parent = nullptr);
};

#endif
