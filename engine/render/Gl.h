#pragma once
// The one place that pulls in the GL function loader. epoxy must be seen before any SDL GL header, so
// every file that draws includes this first.
#include <epoxy/gl.h>
