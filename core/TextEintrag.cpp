#include "TextEintrag.h"
