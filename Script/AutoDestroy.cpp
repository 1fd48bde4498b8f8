#include "Script/AutoDestroy.h"

void AutoDestroy::Start() {}
