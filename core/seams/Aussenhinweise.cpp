#include "seams/Aussenhinweise.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <array>

namespace {
// One slot per kind: the real box (null once it has closed), whether a
// recorded report holds the kind open, and what the box shows.
std::array<QPointer<QMessageBox>, Aussenhinweise::ArtenAnzahl> boxen;
std::array<bool, Aussenhinweise::ArtenAnzahl> aufgezeichnetOffen{};
std::array<Dialoge::Anfrage, Aussenhinweise::ArtenAnzahl> inhalte;
Aussenhinweise::Rekorder rekorder;

bool gueltig(Aussenhinweise::Art art)
{
    return art >= 0 && art < Aussenhinweise::ArtenAnzahl;
}

QMessageBox* neueBox(const Dialoge::Anfrage& anfrage)
{
    auto* box = new QMessageBox(anfrage.eltern);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Appearing must not take the keyboard from the operator's window: the
    // next report may come while someone types a command.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    // Left open, it does not keep the program running once its window has
    // closed.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setWindowModality(Qt::NonModal);
    box->setModal(false);
    const QStringList texte = anfrage.knoepfe.isEmpty() ? QStringList{QStringLiteral("OK")} : anfrage.knoepfe;
    for (const QString& t : texte)
        box->addButton(t, QMessageBox::AcceptRole);
    return box;
}
}

void Aussenhinweise::Zeigen(Art art, const Dialoge::Anfrage& anfrage)
{
    if (!gueltig(art))
        return;
    inhalte[art] = anfrage;
    if (rekorder) {
        aufgezeichnetOffen[art] = true;
        rekorder(art, anfrage);
        return;
    }
    QPointer<QMessageBox>& box = boxen[art];
    if (!box)
        box = neueBox(anfrage);
    box->setIcon(Dialoge::Symbol(anfrage.art));
    box->setWindowTitle(anfrage.titel);
    box->setText(anfrage.text);
    // An open box is neither shown again nor raised: it only changes.
    if (!box->isVisible())
        box->show();
}

void Aussenhinweise::Zeigen(Art art, QWidget* eltern, Dialoge::Art symbol, const QString& titel,
                            const QString& text)
{
    Dialoge::Anfrage a;
    a.art = symbol;
    a.titel = titel;
    a.text = text;
    a.eltern = eltern;
    Zeigen(art, a);
}

bool Aussenhinweise::IstOffen(Art art)
{
    if (!gueltig(art))
        return false;
    return aufgezeichnetOffen[art] || (boxen[art] && boxen[art]->isVisible());
}

int Aussenhinweise::Offen()
{
    int n = 0;
    for (int i = 0; i < ArtenAnzahl; ++i)
        if (IstOffen(Art(i)))
            ++n;
    return n;
}

Dialoge::Anfrage Aussenhinweise::Inhalt(Art art)
{
    return IstOffen(art) ? inhalte[art] : Dialoge::Anfrage{};
}

void Aussenhinweise::Schliessen(Art art)
{
    if (!gueltig(art))
        return;
    aufgezeichnetOffen[art] = false;
    if (boxen[art])
        boxen[art]->close();
}

void Aussenhinweise::AlleSchliessen()
{
    for (int i = 0; i < ArtenAnzahl; ++i)
        Schliessen(Art(i));
}

void Aussenhinweise::RekorderSetzen(Rekorder r)
{
    rekorder = std::move(r);
}
