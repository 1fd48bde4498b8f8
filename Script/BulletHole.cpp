#include "Script/BulletHole.h"

void BulletHole::Start() {}
engine::Routine BulletHole::HoleSpriteFadeOut() { co_return; }
