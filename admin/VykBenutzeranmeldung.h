#ifndef VYKBENUTZERANMELDUNG_H
#define VYKBENUTZERANMELDUNG_H

#include "ui_VykBenutzeranmeldung.h"

#include <QDialog>

// The login dialog: user list, password, level. Its button only closes it;
// the status window checks the entries afterwards.
class VykBenutzeranmeldung : public QDialog
{
    Q_OBJECT
public:
    explicit VykBenutzeranmeldung(QWidget* parent = nullptr);
    ~VykBenutzeranmeldung() override;

    Ui::VykBenutzeranmeldung ui;
};

#endif
