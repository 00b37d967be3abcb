#pragma once
// What a boss's hands do; both bosses hand it to their hands.
enum class HandState { Waving = 0, Punching = 1, Chasing = 2 };
