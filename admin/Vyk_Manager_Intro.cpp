/*
 * Shows the chosen example pages one at a time. The constructor derives the first and last chosen
 * page from the three flags, and the two slots step between them, jump over a page that is not
 * chosen, and redraw through SeiteAnzeigen. A page is shown by moving its text browser into view
 * and the other two out to x 1000. Fertig is enabled only on the last page.
 */
#include "Vyk_Manager_Intro.h"

#include "ui_Vyk_Manager_Intro.h"

#include <QIcon>
#include <QTextBrowser>

std::function<bool()> Vyk_Manager_Intro::ErsterStartLaeuft;

Vyk_Manager_Intro::Vyk_Manager_Intro(QWidget* parent, bool beispiel1, bool beispiel2, bool beispiel3)
    : QDialog(parent)
    , ui(new Ui::Vyk_Manager_Intro)
    , Beispiel1(beispiel1)
    , Beispiel2(beispiel2)
    , Beispiel3(beispiel3)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral("Doku/introVykManager1.bmp")));
    connect(ui->pushButtonFertig, &QPushButton::clicked, this, &QDialog::accept);

    // On a first start the show is not to be closed from the title bar.
    if (ErsterStartLaeuft && ErsterStartLaeuft())
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // With no flag set, the pages run from 1 to 3. With flags 1 and 3, the first page is 1 and the
    // last is 3.
    ErsteSeite = Beispiel1 ? 1 : Beispiel2 ? 2 : Beispiel3 ? 3 : 1;
    LetzteSeite = Beispiel3 ? 3 : Beispiel2 ? 2 : Beispiel1 ? 1 : 3;
    Seite = ErsteSeite;

    // The form is wider: the texts of the pages not shown lie outside.
    move(30, 22);
    setFixedSize(917, 724);

    SeiteAnzeigen();
    ui->pushButtonZurueck->setEnabled(false);
    connect(ui->pushButtonZurueck, &QPushButton::clicked, this, &Vyk_Manager_Intro::SlotZurueck);
    connect(ui->pushButtonVor, &QPushButton::clicked, this, &Vyk_Manager_Intro::SlotVor);
}

Vyk_Manager_Intro::~Vyk_Manager_Intro()
{
    delete ui;
}

bool Vyk_Manager_Intro::SeiteGewaehlt(int seite) const
{
    return (seite == 1 && Beispiel1) || (seite == 2 && Beispiel2) || (seite == 3 && Beispiel3);
}

void Vyk_Manager_Intro::SeiteAnzeigen()
{
    ui->pushButtonFertig->setEnabled(false);
    QTextBrowser* const texte[] = {ui->textBrowser1, ui->textBrowser2, ui->textBrowser3};
    for (int n = 1; n <= 3; ++n)
        texte[n - 1]->move(n == Seite ? 10 : 1000, 10);
    ui->introBild->setIcon(QIcon(QStringLiteral(":/Doku/introVykManager%1.bmp").arg(Seite)));
    if (Seite == LetzteSeite)
        ui->pushButtonFertig->setEnabled(true);
}

void Vyk_Manager_Intro::SlotVor()
{
    // With flags 1 and 3 on page 1, page 2 is not chosen, so the show jumps straight to page 3.
    Seite = qMin(Seite + 1, LetzteSeite);
    if (!SeiteGewaehlt(Seite))
        Seite = LetzteSeite;
    ui->pushButtonZurueck->setEnabled(true);
    if (Seite == LetzteSeite)
        ui->pushButtonVor->setEnabled(false);
    SeiteAnzeigen();
}

void Vyk_Manager_Intro::SlotZurueck()
{
    Seite = qMax(Seite - 1, ErsteSeite);
    if (!SeiteGewaehlt(Seite))
        Seite = ErsteSeite;
    ui->pushButtonVor->setEnabled(true);
    if (Seite == ErsteSeite)
        ui->pushButtonZurueck->setEnabled(false);
    SeiteAnzeigen();
}
