// The tables behind ProgramResources(), one function per kind, each defined in its own file.
#pragma once

#include <span>

#include "framework/ResourceTypes.h"

std::span<const TMenuResource> MenuResources();
std::span<const TAcceleratorTableResource> AcceleratorResources();
std::span<const TStringResource> StringResources();
std::span<const TDialogTemplate> DialogResources();
std::span<const TIconResource> IconResources();
std::span<const TBitmapResource> BitmapResources();
