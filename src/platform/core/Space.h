#pragma once

namespace Toffola::Platform {

// The frame a translation is expressed in.
enum class Space { World, Self };

}  // namespace Toffola::Platform
