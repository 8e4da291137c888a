#pragma once
// Device vibration through the platform's vibrator, switched by the
// preference "Vibration.Enabled" (on while above 0).
namespace tessaro::Vibration {
bool HasVibrator();
bool HasAmplfire();  // amplitude control
bool Enabled();
void Vibrate(long milliseconds);
// Amplitude 1..255 when the device controls amplitude, else a plain pulse.
void Vibrate(long milliseconds, int amplitude, bool cancel);
void Cancel();
}  // namespace tessaro::Vibration
