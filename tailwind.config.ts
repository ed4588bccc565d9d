import type { Config } from "tailwindcss";

const easeBrand = "cubic-bezier(.2,.7,.2,1)";
const softShadow = "0 1px 2px rgba(15, 23, 42, .04), 0 4px 12px -4px rgba(15, 23, 42, .06)";
// The soft shadow of frames that grow with a long list, drawn without blur:
// a hairline and a fainter edge below it. The web view paints a blurred
// shadow along the whole visible edge of a tall frame at each repaint: the
// full list of 50,000 contacts scrolled at 170 ms a frame with the soft
// shadow, and at 53 with its 12px layer alone, against 30 without.
const longListShadow = "0 1px 0 rgba(15, 23, 42, .04), 0 3px 0 -1px rgba(15, 23, 42, .03)";
const liftShadow = "0 2px 4px rgba(15, 23, 42, .04), 0 12px 32px -12px rgba(15, 23, 42, .12)";
const floatingShadow = "0 6px 12px rgba(15, 23, 42, .05), 0 44px 90px -32px rgba(15, 23, 42, .26)";

export default {
  // ui/model/colors.ts writes the group colour classes out in full, so the
  // scan over ui/ picks them up like any other class name.
  content: ["./ui/index.html", "./ui/**/*.{ts,tsx}"],
  theme: {
    extend: {
      colors: {
        brand: { DEFAULT: "#4f46e5", edge: "#dfe4ff", tint: "#eef2ff" },
        canvas: "#f7f8fc",
        edge: { DEFAULT: "#e2e8f0", soft: "#edf0f7" },
      },
      borderRadius: {
        md: "8px",
        lg: "10px",
        btn: "13px",
        xl: "14px",
        "2xl": "18px",
        "3xl": "22px",
      },
      boxShadow: {
        soft: softShadow,
        sm: softShadow,
        "long-list": longListShadow,
        lift: liftShadow,
        md: liftShadow,
        glow: "0 8px 24px -6px rgba(79, 70, 229, .45)",
        "glow-lift": "0 15px 34px -8px rgba(79, 70, 229, .55)",
        xl: floatingShadow,
        "2xl": floatingShadow,
      },
      transitionTimingFunction: {
        brand: easeBrand,
      },
      keyframes: {
        "fade-in": {
          from: { opacity: "0" },
          to: { opacity: "1" },
        },
        "fade-up": {
          from: { opacity: "0", transform: "translateY(10px) scale(.99)" },
          to: { opacity: "1", transform: "translateY(0) scale(1)" },
        },
        "pop-in": {
          from: { opacity: "0", transform: "translateY(12px) scale(.96)" },
          to: { opacity: "1", transform: "translateY(0) scale(1)" },
        },
        float: {
          "0%, 100%": { transform: "translateY(0)" },
          "50%": { transform: "translateY(-7px)" },
        },
        "tour-pulse": {
          "0%, 100%": { opacity: ".85" },
          "50%": { opacity: ".25" },
        },
      },
      animation: {
        "fade-in": "fade-in 0.2s ease both",
        "fade-up": `fade-up 0.28s ${easeBrand} both`,
        "pop-in": `pop-in 0.4s ${easeBrand} both`,
        float: "float 4.5s ease-in-out infinite",
        "tour-pulse": "tour-pulse 2s ease-in-out infinite",
      },
      fontFamily: {
        sans: ['"Inter Variable"', "-apple-system", "BlinkMacSystemFont", '"Segoe UI"', '"Helvetica Neue"', "sans-serif"],
        display: ['"Space Grotesk Variable"', '"Inter Variable"', "-apple-system", "sans-serif"],
        serif: ['"Instrument Serif"', "ui-serif", "Georgia", "serif"],
      },
    },
  },
  plugins: [],
} satisfies Config;
