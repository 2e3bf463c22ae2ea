#include "PasswortForm.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {
const char Marke[4] = {'P', 'B', 0x01, 0x00};
}

QByteArray PasswortForm::Hash(const QByteArray& passwort, const QByteArray& salz)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, passwort, salz,
                                              Iterationen, HashGroesse);
}

PasswortForm PasswortForm::AusPasswort(const QByteArray& passwort)
{
    QByteArray salz(SalzGroesse, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salz.data()),
                                          SalzGroesse / static_cast<int>(sizeof(quint32)));
    return AusPasswort(passwort, salz);
}

PasswortForm PasswortForm::AusPasswort(const QByteArray& passwort, const QByteArray& salz)
{
    PasswortForm f;
    f.mSalz = salz.left(SalzGroesse);
    f.mSalz.append(QByteArray(SalzGroesse - f.mSalz.size(), '\0'));
    f.mHash = Hash(passwort, f.mSalz);
    return f;
}

bool PasswortForm::HatMarke(const QByteArray& bereich)
{
    return bereich.size() >= BereichGroesse && bereich.startsWith(QByteArray(Marke, 4));
}

bool PasswortForm::AusBereich(const QByteArray& bereich, PasswortForm& form)
{
    if (!HatMarke(bereich))
        return false;
    form.mSalz = bereich.mid(4, SalzGroesse);
    form.mHash = bereich.mid(4 + SalzGroesse, HashGroesse);
    return true;
}

QByteArray PasswortForm::Bereich() const
{
    QByteArray b(Marke, 4);
    b += IstLeer() ? QByteArray(SalzGroesse, '\0') : mSalz;
    b += IstLeer() ? QByteArray(HashGroesse, '\0') : mHash;
    return b;
}

bool PasswortForm::Pruefen(const QByteArray& passwort) const
{
    if (IstLeer() || mHash.size() != HashGroesse)
        return false;
    const QByteArray h = Hash(passwort, mSalz);
    if (h.size() != HashGroesse)
        return false;
    // No early exit: the time taken must not tell how many bytes matched.
    unsigned char unterschied = 0;
    for (int i = 0; i < HashGroesse; ++i)
        unterschied |= static_cast<unsigned char>(h.at(i) ^ mHash.at(i));
    return unterschied == 0;
}
