#include "BlockEintrag.h"
