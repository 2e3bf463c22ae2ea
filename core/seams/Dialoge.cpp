/*
 * Sends every message box, modal dialog and file or directory chooser either to a responder that
 * tests set or to the real Qt widget. Three file-scope function objects hold the responders; each
 * setter replaces one, and an empty function sends that kind of request back to the real widget.
 * Message boxes are built from an Anfrage and answered with the index of the pressed button, so
 * real boxes and responders give callers the same kind of answer.
 */
#include "seams/Dialoge.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
Dialoge::Beantworter beantworter;
Dialoge::DialogBeantworter dialogBeantworter;
Dialoge::DateiBeantworter dateiBeantworter;

// Builds a modal box on the stack and gives every button AcceptRole, so the role tells the buttons
// apart from nothing; only their position in the list does.
int echteBox(const Dialoge::Anfrage& a)
{
    QMessageBox box(a.eltern);
    box.setIcon(Dialoge::Symbol(a.art));
    box.setWindowTitle(a.titel);
    box.setText(a.text);
    QList<QPushButton*> knoepfe;
    const QStringList texte = a.knoepfe.isEmpty() ? QStringList{QStringLiteral("OK")} : a.knoepfe;
    for (const QString& t : texte)
        knoepfe.append(box.addButton(t, QMessageBox::AcceptRole));
    // A standard or abbruch index outside the button list is ignored and leaves Qt's own choice in
    // place.
    if (a.standard >= 0 && a.standard < knoepfe.size())
        box.setDefaultButton(knoepfe.at(a.standard));
    if (a.abbruch >= 0 && a.abbruch < knoepfe.size())
        box.setEscapeButton(knoepfe.at(a.abbruch));
    box.exec();
    const int i = knoepfe.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    // When the clicked button is none of the added ones, the answer is the escape index, or the
    // default index when there is none. Example: buttons "&Ja", "&Nein", standard 0, abbruch -1, a
    // box closed without a click gives 0.
    if (i < 0)
        return a.abbruch >= 0 ? a.abbruch : a.standard;
    return i;
}
}

// A set responder always takes precedence, so no widget is built at all.
int Dialoge::Zeigen(const Anfrage& anfrage)
{
    if (beantworter)
        return beantworter(anfrage);
    return echteBox(anfrage);
}

int Dialoge::Zeigen(QWidget* eltern, Art art, const QString& titel, const QString& text,
                    const QStringList& knoepfe, int standard, int abbruch)
{
    Anfrage a;
    a.art = art;
    a.titel = titel;
    a.text = text;
    a.knoepfe = knoepfe;
    a.standard = standard;
    a.abbruch = abbruch;
    a.eltern = eltern;
    return Zeigen(a);
}

int Dialoge::Ausfuehren(QDialog* dialog)
{
    if (dialogBeantworter)
        return dialogBeantworter(dialog);
    return dialog->exec();
}

void Dialoge::BeantworterSetzen(Beantworter b)
{
    beantworter = std::move(b);
}

void Dialoge::DialogBeantworterSetzen(DialogBeantworter b)
{
    dialogBeantworter = std::move(b);
}

QString Dialoge::DateiWaehlen(QWidget* eltern, const QString& start, const QString& filter)
{
    DateiAnfrage a;
    a.start = start;
    a.filter = filter;
    a.eltern = eltern;
    if (dateiBeantworter)
        return dateiBeantworter(a);
    // The real chooser gets an empty title; a responder sees verzeichnis false and no title.
    return QFileDialog::getOpenFileName(eltern, QString(), start, filter);
}

QString Dialoge::VerzeichnisWaehlen(QWidget* eltern, const QString& titel, const QString& start)
{
    DateiAnfrage a;
    a.verzeichnis = true;
    a.titel = titel;
    a.start = start;
    a.eltern = eltern;
    if (dateiBeantworter)
        return dateiBeantworter(a);
    // Symlinks are not resolved, so the path comes back as the user chose it.
    return QFileDialog::getExistingDirectory(eltern, titel, start,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void Dialoge::DateiBeantworterSetzen(DateiBeantworter b)
{
    dateiBeantworter = std::move(b);
}

QMessageBox::Icon Dialoge::Symbol(Art art)
{
    switch (art) {
    case Information: return QMessageBox::Information;
    case Warnung: return QMessageBox::Warning;
    case Kritisch: return QMessageBox::Critical;
    case Frage: return QMessageBox::Question;
    }
    // Reached only for a value outside the four kinds.
    return QMessageBox::NoIcon;
}
