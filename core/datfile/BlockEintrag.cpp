#include "datfile/BlockEintrag.h"
