#ifndef VYK_MANAGER_INTRO_H
#define VYK_MANAGER_INTRO_H

#include <QDialog>

#include <functional>

namespace Ui {
class Vyk_Manager_Intro;
}

// The modal slideshow of the installation examples: up to three pages, each
// a text and a picture of one way to set up the installation. The three
// flags choose which pages belong to the show.
class Vyk_Manager_Intro : public QDialog
{
    Q_OBJECT
public:
    Vyk_Manager_Intro(QWidget* parent, bool beispiel1, bool beispiel2, bool beispiel3);
    ~Vyk_Manager_Intro() override;

    // Whether the program's first start is running; then the window gets a
    // title bar only. The main window sets it.
    static std::function<bool()> ErsterStartLaeuft;

    Ui::Vyk_Manager_Intro* ui;

    int Seite = 1;
    int ErsteSeite = 1;
    int LetzteSeite = 3;
    bool Beispiel1;
    bool Beispiel2;
    bool Beispiel3;

    void SeiteAnzeigen();

private slots:
    void SlotZurueck();
    void SlotVor();

private:
    bool SeiteGewaehlt(int seite) const;
};

#endif
