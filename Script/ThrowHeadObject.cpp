#include "Script/ThrowHeadObject.h"

void ThrowHeadObject::Start() {}
void ThrowHeadObject::ApplyRandomForce() {}
