/*
 * Turns a command kind and its numbers into the control program's command text. formFuer picks the
 * format, the count of numbers, the lowest first number and the suffix. Bauen checks the numbers
 * against these, formats them into a 10-byte buffer and appends the suffix. WiederAnmelden builds
 * a separate re-registration text and checks nothing.
 */
#include "anweisungen/AnweisungsText.h"

#include "files/KurzSprintf.h"

namespace {
struct Form {
    const char* format;
    int werte;      // numbers in the format: 1 or 2
    int minA;       // lowest accepted first number
    const char* anhang;
};

Form formFuer(AnweisungsText::Art art, bool linksRechts)
{
    using A = AnweisungsText;
    switch (art) {
    case A::FahrstrasseSchalten: return {"%d", 1, 1, ""};
    case A::FahrstrasseZuruecknehmen: return {"%d", 1, 1, "-"};
    case A::FahrstrasseBlockBlockSchalten: return {"%d/%d", 2, 1, ""};
    case A::UmfahrstrasseBlockBlockSchalten: return {"%d/%d", 2, 1, "+"};
    case A::FahrstrasseBlockBlockShSignaleSchalten: return {"%d/%d", 2, 1, "r"};
    case A::UmfahrstrasseBlockBlockShSignaleSchalten: return {"%d/%d", 2, 1, "r+"};
    case A::FahrstrasseBlockBlockZuruecknehmen: return {"%d/%d", 2, 1, "-"};
    case A::FahrauftragAnFahrregler: return {"FA%dF%d", 2, 0, ""};
    case A::FahrauftragAnFahrreglerImBlock: return {"FA%dB%d", 2, 0, ""};
    case A::AktionAusloesen: return {"n%d", 1, 1, ""};
    case A::WeicheGerade: return {linksRechts ? "%dl" : "%dg", 1, 1, ""};
    case A::WeicheAbgebogen: return {linksRechts ? "%dr" : "%da", 1, 1, ""};
    case A::LEDein: return {"d%d.1", 1, 1, ""};
    case A::LEDaus: return {"d%d.0", 1, 1, ""};
    case A::BlockBesetztMelden: return {"B%d.1", 1, 1, ""};
    case A::BlockFreiMelden: return {"B%d.0", 1, 1, ""};
    case A::BelegtmelderBesetztMelden: return {"m%d.1", 1, 1, ""};
    case A::BelegtmelderFreiMelden: return {"m%d.0", 1, 1, ""};
    }
    // Reached only for values outside the enum; werte 0 makes Bauen return an empty text.
    return {"", 0, 1, ""};
}
}

QString AnweisungsText::Bauen(Art art, int a, int b, bool linksRechts)
{
    const Form f = formFuer(art, linksRechts);
    // Example: UmfahrstrasseBlockBlockShSignaleSchalten with a 12 and b 34 formats "12/34" and
    // appends "r+", giving "12/34r+". With b 0 the text is empty, while FahrauftragAnFahrregler
    // accepts a 0 and gives "FA0F5" for b 5.
    if (f.werte == 0 || a < f.minA || (f.werte == 2 && b < 1))
        return QString();
    char puffer[10];
    if (f.werte == 1)
        KurzSprintf(puffer, f.format, a);
    else
        KurzSprintf(puffer, f.format, a, b);
    // Too long for the buffer: no text rather than a different command.
    if (puffer[0] == 0)
        return QString();
    // The suffix is appended after formatting, so it does not count against the 10 bytes.
    return QString::fromLatin1(puffer) + QLatin1String(f.anhang);
}

QString AnweisungsText::WiederAnmelden(int fahrregler, int block, int flag)
{
    // Example: throttle 3, block 17 and flag 1 give "AktionBefehl>F3.17,x"; flag 0 drops the ",x".
    return QStringLiteral("AktionBefehl>")
           + (flag != 0 ? QString::asprintf("F%d.%d,x", fahrregler, block) : QString::asprintf("F%d.%d", fahrregler, block));
}
