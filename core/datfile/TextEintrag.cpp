#include "datfile/TextEintrag.h"
