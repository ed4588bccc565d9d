import { colorClasses, groupColors, type GroupColor } from "../../model";
import { joinClasses } from "../../shell/kit";

interface ColorSwatchesProps {
  value: GroupColor;
  onChange: (color: GroupColor) => void;
}

/** One round swatch per palette colour; the chosen one is ringed. */
export function ColorSwatches({ value, onChange }: ColorSwatchesProps) {
  return (
    <div role="group" aria-label="Farbe" className="flex flex-col gap-1.5">
      <span className="text-xs font-medium text-slate-600">Farbe</span>
      <div className="flex flex-wrap gap-2">
        {groupColors.map((color) => {
          const classes = colorClasses(color);
          const chosen = color === value;
          return (
            <button
              key={color}
              type="button"
              aria-label={color}
              aria-pressed={chosen}
              onClick={() => onChange(color)}
              className={joinClasses(
                "h-8 w-8 rounded-full ring-2 ring-offset-2 transition-transform duration-200 ease-brand hover:scale-110",
                classes.dot,
                chosen ? classes.ring : "ring-transparent",
              )}
            />
          );
        })}
      </div>
    </div>
  );
}
