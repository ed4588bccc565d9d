// The small file that records that the welcome was answered, so that it does
// not come back at the next start.

import { exists, readTextFile, writeTextFile } from "../../bridge/fs";
import { nowIso } from "../../model";

export const onboardingMarkerPath = "onboarding.json";
export const seenTourValue = 1;

export interface OnboardingMarker {
  seenTour: number;
  seenAt?: unknown;
  [key: string]: unknown;
}

/** Any JSON object (not null, not an array) whose `seenTour` is a number;
 * other keys and values are accepted. */
export function isValidMarker(value: unknown): value is OnboardingMarker {
  return (
    typeof value === "object" &&
    value !== null &&
    !Array.isArray(value) &&
    typeof (value as { seenTour?: unknown }).seenTour === "number"
  );
}

/** Two keys in this order, each on its own line, no newline at the end. */
export function markerText(seenAt: string): string {
  return JSON.stringify({ seenTour: seenTourValue, seenAt }, null, 2);
}

/** The valid marker, or null when there is none or the file holds something
 * else; rejects when the file service or the JSON reading fails. */
export async function readOnboardingMarker(): Promise<OnboardingMarker | null> {
  if (!(await exists(onboardingMarkerPath))) return null;
  const parsed: unknown = JSON.parse(await readTextFile(onboardingMarkerPath));
  return isValidMarker(parsed) ? parsed : null;
}

/** Never rejects: a marker that cannot be written only brings the welcome
 * back at the next start. */
export async function writeOnboardingMarker(): Promise<void> {
  try {
    await writeTextFile(onboardingMarkerPath, markerText(nowIso()));
  } catch (error) {
    console.error("Onboarding-Markierung nicht schreibbar:", error);
  }
}

/** True only when no valid marker exists. A marker that cannot be read
 * counts as present, so a damaged file never brings the welcome back. */
export async function shouldShowWelcome(): Promise<boolean> {
  try {
    return (await readOnboardingMarker()) === null;
  } catch (error) {
    console.error("Onboarding-Status nicht lesbar:", error);
    return false;
  }
}
