#pragma once
// Registers the names of the ride's components (the bike, the run director, the drive
// integrator and the parts they reach) so that scripts can read their class-wide values before
// any ride scene exists. Scene builders call it once.

namespace game {

// Registers every ride class with the engine's name tables; calling it again does nothing.
void registerRideClasses();

}  // namespace game
