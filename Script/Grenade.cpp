#include "Script/Grenade.h"

void Grenade::Start() {}
engine::Routine Grenade::BlastGrenade() { co_return; }
