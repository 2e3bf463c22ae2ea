#ifndef PASSWORTFORM_H
#define PASSWORTFORM_H

#include <QByteArray>

// A password as it is kept: a random salt and a PBKDF2-HMAC-SHA256 hash of
// salt and password. The password itself is never kept anywhere.
//
// On disk the form fills a 44-byte area:
//   bytes  0- 3  marker 'P','B',0x01,0x00
//   bytes  4-19  salt
//   bytes 20-43  hash
// The marker can never occur in the older area of eleven XORed integers:
// there integer 0 holds one sign-extended character, so its bytes 1-3 are
// either 00 00 00 or FF FF FF.
class PasswortForm
{
public:
    static constexpr int BereichGroesse = 44;
    static constexpr int SalzGroesse = 16;
    static constexpr int HashGroesse = 24;
    static constexpr int Iterationen = 100000;

    // An empty form matches no password.
    PasswortForm() = default;

    // Hashes the password (Latin-1 bytes) with a fresh random salt.
    static PasswortForm AusPasswort(const QByteArray& passwort);
    // Same with a given salt (16 bytes).
    static PasswortForm AusPasswort(const QByteArray& passwort, const QByteArray& salz);

    // True when the area carries the marker; `form` then holds its salt and hash.
    static bool AusBereich(const QByteArray& bereich, PasswortForm& form);
    static bool HatMarke(const QByteArray& bereich);

    // The 44-byte area; an empty form gives the marker with zero salt and hash.
    QByteArray Bereich() const;

    // Hashes the typed password with this form's salt and compares in
    // constant time.
    bool Pruefen(const QByteArray& passwort) const;

    bool IstLeer() const { return mHash.isEmpty(); }
    QByteArray Salz() const { return mSalz; }

    bool operator==(const PasswortForm& o) const { return mSalz == o.mSalz && mHash == o.mHash; }
    bool operator!=(const PasswortForm& o) const { return !(*this == o); }

    // PBKDF2-HMAC-SHA256 of the password (any length) and salt.
    static QByteArray Pbkdf2Sha256(const QByteArray& passwort, const QByteArray& salz,
                                   int runden, int laenge);

private:
    static QByteArray Hash(const QByteArray& passwort, const QByteArray& salz);
    QByteArray mSalz;
    QByteArray mHash;
};

#endif
