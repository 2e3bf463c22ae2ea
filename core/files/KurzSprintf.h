#ifndef KURZSPRINTF_H
#define KURZSPRINTF_H

// printf-style formatting into the callers' fixed buffers. A result that does
// not fit leaves an empty text instead of a cut one: a cut command text would
// be a different command.
int KurzSprintf(char* puffer, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

int FormatiereText100(char* puffer, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

#endif
