#pragma once
// The native-interface facility over a real Java VM: the host's static methods through jni.h.
// Compiled wherever jni.h is at hand (always on Android; on the desktop when a JDK is installed),
// and used only when a Java VM is there (see JniEnvironment.h for where it comes from).

namespace engine {

class NativeInterface;

/// The facility of the Java VM the library runs in; nullptr when there is none (a desktop
/// program or a test that no VM loaded), where the desktop registry serves instead.
NativeInterface* javaNativeInterface();

}  // namespace engine
