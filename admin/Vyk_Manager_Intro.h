#ifndef VYK_MANAGER_INTRO_H
#define VYK_MANAGER_INTRO_H

#include <QDialog>

// The slideshow of installation examples. For now an empty dialog.
class Vyk_Manager_Intro : public QDialog
{
    Q_OBJECT
public:
    Vyk_Manager_Intro(QWidget* parent, bool beispiel1, bool beispiel2, bool beispiel3);
};

#endif
