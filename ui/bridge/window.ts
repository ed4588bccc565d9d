import { currentWindowLabel, listen } from "./events";
import { invoke } from "./invoke";

export const CLOSE_REQUESTED_EVENT = "window://close-requested";

export interface CloseRequestedEvent {
  preventDefault(): void;
  isPreventDefault(): boolean;
}

export interface AppWindow {
  readonly label: string;
  /** While a handler is subscribed the host only reports close requests.
   * When the handler has finished without `preventDefault`, the window is
   * destroyed here. */
  onCloseRequested(handler: (event: CloseRequestedEvent) => void | Promise<void>): Promise<() => Promise<void>>;
  destroy(): Promise<void>;
}

export function getCurrentWindow(): AppWindow {
  const label = currentWindowLabel();
  const destroy = () => invoke<void>("plugin:window|destroy", { label });
  return {
    label,
    destroy,
    onCloseRequested(handler) {
      return listen(
        CLOSE_REQUESTED_EVENT,
        () => {
          let prevented = false;
          const event: CloseRequestedEvent = {
            preventDefault: () => {
              prevented = true;
            },
            isPreventDefault: () => prevented,
          };
          void Promise.resolve(handler(event)).then(() => {
            if (!prevented) return destroy();
          });
        },
        label,
      );
    },
  };
}
