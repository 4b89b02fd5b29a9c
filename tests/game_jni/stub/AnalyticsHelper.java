package com.vroomly.game;

/** An analytics helper without the methods the native side calls (a mismatched app build). */
public final class AnalyticsHelper {
    private static int calls;

    private AnalyticsHelper() {}

    public static void sendScreen(String screen, int extra) {
        ++calls;
    }

    public static void sendEvent(String category, String action, String label, int value) {
        ++calls;
    }

    public static int callCount() {
        return calls;
    }
}
