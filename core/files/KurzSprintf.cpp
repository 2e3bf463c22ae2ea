/*
 * Both functions hand their arguments to one helper that formats at a fixed size of 10 or 100
 * bytes, counting the terminator.
 */
#include "files/KurzSprintf.h"

#include <cstdarg>
#include <cstdio>

namespace {
int formatieren(char* puffer, int groesse, const char* format, va_list args)
{
    const int n = std::vsnprintf(puffer, static_cast<size_t>(groesse), format, args);
    // n == groesse means the text was cut: 10 characters need 11 bytes, so a 10-byte buffer is
    // emptied.
    if (n < 0 || n >= groesse) {
        puffer[0] = 0;
        return 0;
    }
    return n;
}
}

int KurzSprintf(char* puffer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = formatieren(puffer, 10, format, args);
    va_end(args);
    return n;
}

int FormatiereText100(char* puffer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = formatieren(puffer, 100, format, args);
    va_end(args);
    return n;
}
